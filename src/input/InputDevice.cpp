#include "input/InputDevice.hpp"

InputDevice::~InputDevice() = default;
