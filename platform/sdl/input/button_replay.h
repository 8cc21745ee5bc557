// A counted button (Z, or the first joypad's first button) as GetPadState
// reports it. The run counts rising edges between its reads, so every change
// that SDL reports is replayed to the reads in order: a press and release
// that arrive together read as held, then released; a release and a new
// press that arrive together (the loop was held up for a few milliseconds)
// read as released, then held. No press is lost to a slow pass, and the
// backlog is gone within a few passes.
#pragma once

#include <cstdint>

struct ButtonReplay {
    bool down = false;  // the state after every change so far
    // Changes not yet read, oldest first; they alternate, ending with down.
    // Room for half a second of presses at 1,000 a second: a process that
    // the system leaves without a processor for tens of milliseconds still
    // loses none.
    static constexpr int kCapacity = 1024;
    bool pending[kCapacity] = {};
    int pendingCount = 0;
    int pendingHead = 0;
    // How many of the pending changes came before the input that ended a
    // wait for a press (MarkButtonChanges).
    int marked = 0;
};

// A change reported by SDL.
inline void NoteButtonChange(ButtonReplay& button, bool down) {
    if (down == button.down) return;
    button.down = down;
    if (button.pendingCount == ButtonReplay::kCapacity) {
        // Full: the newest pending change is the opposite of this one, so
        // dropping it merges one press and keeps the order intact.
        --button.pendingCount;
        return;
    }
    int at = (button.pendingHead + button.pendingCount) % ButtonReplay::kCapacity;
    button.pending[at] = down;
    ++button.pendingCount;
}

// One read: the oldest change not yet read, or the current state.
inline bool ReadButton(ButtonReplay& button) {
    if (button.pendingCount == 0) return button.down;
    bool state = button.pending[button.pendingHead];
    button.pendingHead = (button.pendingHead + 1) % ButtonReplay::kCapacity;
    --button.pendingCount;
    return state;
}

// Drops the changes not yet read (presses made during a wait do not count)
// and, when the button's state is known afresh, takes it.
inline void ForgetButtonChanges(ButtonReplay& button) {
    button.pendingCount = 0;
    button.pendingHead = 0;
    button.marked = 0;
}
// The input that ends a wait for a press has just arrived: the changes so
// far belong to the wait, those after it to whatever follows the wait.
inline void MarkButtonChanges(ButtonReplay& button) { button.marked = button.pendingCount; }
// Drops the changes that came before the mark and keeps the later ones: a
// press made just after the input that ended the wait, but taken in with
// it by the same pump, still counts.
inline void ForgetButtonChangesBeforeMark(ButtonReplay& button) {
    int dropped = button.marked < button.pendingCount ? button.marked : button.pendingCount;
    button.pendingHead = (button.pendingHead + dropped) % ButtonReplay::kCapacity;
    button.pendingCount -= dropped;
    button.marked = 0;
}
inline void ResetButton(ButtonReplay& button, bool down) {
    ForgetButtonChanges(button);
    button.down = down;
}
