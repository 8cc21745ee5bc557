#include <iterator>

#include "app/program.h"
#include "measure/layout.h"
#include "platform/texts_to_draw.h"

int main() {
    // The kit's default font must draw every text of the screen.
    SetTextsToDraw(layout::kDrawnTexts, int(std::size(layout::kDrawnTexts)));
    return RunProgram();
}
