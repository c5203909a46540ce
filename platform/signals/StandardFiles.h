#pragma once

// A program started with its standard input, output or error closed (`Pellicor 2>&-`)
// would have the next file it opens take that number: the X connection, say, which the
// lines meant for the standard error would then break. Opens each of the three that is
// closed on /dev/null. First thing in main, before Qt opens anything.
void OpenClosedStandardFiles();
