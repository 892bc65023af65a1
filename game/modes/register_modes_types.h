#pragma once
// The two-player and endless components. Safe to call more than once.
namespace hw {
void RegisterModesTypes();
}
