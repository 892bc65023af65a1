#pragma once
// The two-player components. Safe to call more than once.
namespace hw {
void RegisterModesTypes();
}
