#include "data/database_setup.h"

namespace korvelin {

bool create_missing_databases(const std::string&, const std::string&) { return false; }

}  // namespace korvelin
