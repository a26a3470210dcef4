// An empty shared library: the reference cost of dlopen itself.
extern "C" int quarrowin_empty_module() { return 0; }
