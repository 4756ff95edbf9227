// kalvo_test_headers: the program that owns the test programs' precompiled
// GoogleTest and GoogleMock headers. gtest_main provides its main.
