#pragma once

// Appends one line to the error log, the program's full path with ".log"
// added: "ERR:<code>:<source>:<line>\n", or "ERR:<code>:??:<line>\n" when
// `source` is null. The file is opened, appended to and closed for every
// line, so lines of several processes interleave whole. Every failure is
// ignored: without a writable file the line is dropped.
void ErrorLogWrite(int code, const char* source, int line);

// Lines asked for so far in this process (written or dropped).
int ErrorLogCount();
