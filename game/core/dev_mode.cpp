/*
 * Keeps one process-wide switch, off at start, behind a getter and a setter.
 */
#include "game/core/dev_mode.h"

namespace hw::dev {
namespace {
bool g_enabled = false;
}  // namespace

bool Enabled() { return g_enabled; }
void SetEnabled(bool on) { g_enabled = on; }

}  // namespace hw::dev
