// The lock on Windows is a named kernel object: a refused copy only looks at
// it, and leaves nothing for the running copy to answer.
#include "platform/sdl/seams/instance_lock.h"

void AnswerRefusedCopies() {}
