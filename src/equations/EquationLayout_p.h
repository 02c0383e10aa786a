#pragma once
// For tests: whether a layout pass moves rows it laid out before instead of laying them out
// again, so that both ways can be compared. On by default; per thread.

void SetEquationLayoutReuse(bool AReuse);
