#pragma once
// The menu's small pictures, painted once in code and registered as named
// sprites so scene files can use them like any picture:
//   "menu/coin"    a gold coin with a rim (prices and balances)
//   "menu/padlock" a padlock: shackle, body and keyhole (locked tiles)
//   "menu/ad"      a screen with a play mark (buttons that play an advertisement)
//   "menu/ring"    a thick ring (the logo's hoop)
//   "menu/swoosh"  a tapering band (the logo's trail under the game's name)
// The padlock, screen, ring and swoosh are white, so an image's tint colours them; the
// coin keeps its own gold. Cut-outs (keyhole, play mark) are transparent.
namespace hw {

void RegisterMenuIcons();

}  // namespace hw
