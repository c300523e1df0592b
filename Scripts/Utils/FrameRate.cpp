/*
 * Keeps one program-wide frame target, with 0 for none.
 */
#include "Scripts/Utils/FrameRate.h"

int FrameRate::target_ = 0;

void FrameRate::SetTarget(int framesPerSecond) { target_ = framesPerSecond > 0 ? framesPerSecond : 0; }

int FrameRate::target() { return target_; }

// 60 gives about 0.0167.
double FrameRate::FrameSeconds() { return target_ > 0 ? 1.0 / target_ : 0.0; }
