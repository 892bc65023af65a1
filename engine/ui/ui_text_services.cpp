/*
 * Keeps the shared text services in a function-local static, built on first use.
 */
#include "engine/ui/ui_text_services.h"

namespace hw {

UiTextServices& UiTextServices::Get() {
  static UiTextServices services;
  return services;
}

}  // namespace hw
