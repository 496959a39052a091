// A text picture of the table for failure messages: the card at each place, '..' where it has gone.
#pragma once

#include <string>

class Form1;

std::string table_dump(const Form1& form);
