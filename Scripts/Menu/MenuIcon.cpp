#include "Scripts/Menu/MenuIcon.h"

#include "platform/data/TypeRegistry.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

using namespace hurtle;

void MenuIcon::OnFrame() {
  // Painted the first frame the icon is on show (before that frame is drawn), then out of the
  // frame loop: icons of menus not opened yet cost the start nothing.
  Component::OnFrame();
  if (Image* img = GetComponent<Image>()) {
    img->sprite = MenuArt::Icon(icon);
    // Panels and buttons keep their corners and outline at one size, however wide they are.
    if (icon == MenuIconShape::Rounded && img->type == ImageType::Simple) {
      img->type = ImageType::Sliced;
      img->sliceBorder = MenuArt::kPanelBorder;
    }
  }
}

void MenuIcon::Register(TypeRegistry& r) {
  r.RegisterEnum<MenuIconShape>("MenuIconShape", {{"StarGray", MenuIconShape::StarGray},
                                                  {"StarYellow", MenuIconShape::StarYellow},
                                                  {"Lock", MenuIconShape::Lock},
                                                  {"Coin", MenuIconShape::Coin},
                                                  {"ArrowLeft", MenuIconShape::ArrowLeft},
                                                  {"ArrowRight", MenuIconShape::ArrowRight},
                                                  {"Cross", MenuIconShape::Cross},
                                                  {"Speaker", MenuIconShape::Speaker},
                                                  {"Circle", MenuIconShape::Circle},
                                                  {"Rounded", MenuIconShape::Rounded}});
  r.Register<MenuIcon>("MenuIcon").Field("icon", &MenuIcon::icon);
}
