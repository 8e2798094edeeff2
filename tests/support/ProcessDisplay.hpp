#pragma once

class XvfbDisplay;

// The display of tests that draw in their own process: one Xvfb for the
// whole process, made the default. It is made before any texture or font, so
// it outlives everything a test leaves in the process-wide managers. One
// OpenGL context is kept to the very end as well: once the last context goes,
// Mesa unloads its driver, and what the driver still holds is then reported
// as leaked from an unknown module that no suppression can name.
const XvfbDisplay& useProcessDisplay();
