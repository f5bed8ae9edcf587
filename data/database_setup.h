#pragma once

#include <string>

namespace korvelin {

// Creates the sales database and the crop-picture database under program_folder from the seed
// CSV files in seed_folder, each only when its file does not exist yet. False on failure.
bool create_missing_databases(const std::string& program_folder, const std::string& seed_folder);

}  // namespace korvelin
