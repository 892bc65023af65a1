/*
 * Keeps the one list of hint objects active that matches the device in use. OnEnable always
 * applies a choice, and Update then compares the device each frame and touches the objects only
 * after a change.
 */
#include "game/ui/device_hint.h"

#include "engine/platform/platform.h"

namespace hw {

InputDevice DeviceHint::HintDevice() {
  const InputDevice last = Input::LastDevice();
  if (last != InputDevice::None) return last;
  return CurrentDevice().touch ? InputDevice::Touch : InputDevice::KeyboardMouse;
}

void DeviceHint::OnEnable() {
  shown_ = InputDevice::None;
  Show(HintDevice());
}

void DeviceHint::Update() {
  const InputDevice device = HintDevice();
  if (device != shown_) Show(device);
}

void DeviceHint::Show(InputDevice device) {
  shown_ = device;
  auto set = [](const std::vector<Ref<GameObject>>& list, bool on) {
    // Empty references are skipped, and objects already in the wanted state are left alone.
    for (const Ref<GameObject>& g : list)
      if (GameObject* o = g.Get(); o && o->activeSelf() != on) o->SetActive(on);
  };
  set(touchObjects, device == InputDevice::Touch);
  set(pointerObjects, device == InputDevice::KeyboardMouse);
  set(controllerObjects, device == InputDevice::Controller);
}

}  // namespace hw
