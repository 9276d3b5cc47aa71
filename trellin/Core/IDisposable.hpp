#pragma once
// Objects that release what they hold when told (settings that exist once clear their Current).

namespace Quibblo::Trellin {

class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

}  // namespace Quibblo::Trellin
