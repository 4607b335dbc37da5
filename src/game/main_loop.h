// The program's main procedure.
#pragma once

namespace game {

[[noreturn]] void RunGame();

}  // namespace game
