#pragma once

namespace Interfaces {

/// A pooled projectile, re-armed before it is launched again.
class IShootable {
 public:
  virtual ~IShootable() = default;
  virtual void ClearState() = 0;
};

}  // namespace Interfaces
