/*
 * Takes one key press by switching the terminal out of line mode for a single read and then
 * restoring the saved settings.
 */
#include "encoder/driver/console_key.h"

#include <termios.h>
#include <unistd.h>

namespace qorv::encoder::driver {

void WaitForKey() {
  char key = 0;
  termios saved{};
  // Piped or redirected input has no terminal mode to change, so it takes the plain read.
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0) {
    (void)!read(STDIN_FILENO, &key, 1);
    return;
  }
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  (void)!read(STDIN_FILENO, &key, 1);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

}  // namespace qorv::encoder::driver
