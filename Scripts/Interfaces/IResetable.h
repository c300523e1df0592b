#pragma once

namespace Interfaces {

/// A level object that can be put back into its start state between pushes.
class IResetable {
 public:
  virtual ~IResetable() = default;
  virtual void Reset() = 0;
};

}  // namespace Interfaces
