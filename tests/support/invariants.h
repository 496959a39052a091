// The invariants of the table state that hold whenever no event is being handled.
#pragma once

#include <string>

class Form1;

// Empty when every invariant holds; otherwise one line for each that fails.
std::string invariant_violations(const Form1& form);
