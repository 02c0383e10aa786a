#pragma once
// The resident memory of this process, as the kernel counts it.

// Kilobytes (VmRSS of /proc/self/status); -1 when it cannot be read.
long ResidentKilobytes();
