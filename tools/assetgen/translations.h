/*
 * Declares the tables that pair English program texts and library names with their German and
 * French versions, from which the language files are written.
 */
#pragma once

#include <vector>

namespace assetgen {

struct Translation {
  const char* english;
  const char* german;
  const char* french;
};

const std::vector<Translation>& translations();
const std::vector<Translation>& libraryNames();

}  // namespace assetgen
