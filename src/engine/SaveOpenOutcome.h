#pragma once

namespace tarvokan::engine::savefile {

// What a step of an open made of the save: usable, damaged (to be moved aside), not usable here, held
// by another program, or written by a newer game.
enum class Outcome { Ok, Damaged, Unwritable, Busy, Newer };

}  // namespace tarvokan::engine::savefile
