#pragma once
// When the engine was compiled, as the compiler gives it ("Dec 17 2026" and
// "14:44:00"), for the log's banner.
const char* BuildDate();
const char* BuildTime();
