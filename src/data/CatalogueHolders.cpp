#include "data/CatalogueHolders.h"

Cars_Information* Cars_Information::instance = nullptr;
AllLevelSet* AllLevelSet::instance = nullptr;
