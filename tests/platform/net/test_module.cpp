// A stand-in level module: the store tests load it from the checked file.
extern "C" int quarrowin_test_module_answer() { return 42; }
