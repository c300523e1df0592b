#pragma once
/// Starts the follow camera closer (or farther) while its subject waits for the launch and hands
/// the normal size back once the push is under way, or when the subject goes.
#include "platform/core/Component.h"

namespace hurtle {
class TypeRegistry;
}
class GameManager;

class CameraDistance : public hurtle::Component {
 public:
  float _startOrthographicSize = 5.7f;  // designer: the camera's size while the subject waits
  hurtle::Ref<GameManager> _gameManager;
  float _endOrthographicSize = 0;  // the normal size, taken on creation

  static void Register(hurtle::TypeRegistry& r);
  void OnCreate() override;
  void OnEnable() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  void SetSize(float size) const;
  /// The camera distance whose size is in force. A subject is destroyed at the end of the frame in
  /// which its successor was placed, so the old one must not hand back over the new one's size.
  static hurtle::Ref<CameraDistance> s_holder;
};
