// What other libraries keep until the process ends.
extern "C" [[gnu::visibility("default")]] const char *__lsan_default_suppressions()
{
	return "leak:libavutil\n" // OBS's media source loses a packet at the end of a file.
	       "leak:libdbus-1\n"
	       "leak:libfontconfig\n";
}
