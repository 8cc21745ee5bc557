// Opens the kit's window as the game does, draws a box, and pumps until the
// window is closed. Exit code 0 after a close, -1 when the kit cannot start.
#include "platform/kit.h"

int main() {
    SetScreenMode(640, 480, 16, 60);
    SetWindowTitle("mashmeter.exe");
    ChangeWindowMode(1);
    SetWindowIcon(256);
    if (InitKit() == -1) return -1;
    FillBox(0, 0, 640, 480, 0x00FF00, 1);
    while (PumpMessages() == 0) WaitMilliseconds(10);
    EndKit();
    return 0;
}
