/*
 * Registers the game's own types with the registry it is given, one group after another, from the
 * data types to the editor's.
 */
#include "app/GameRegistration.h"

#include "data/DataTypes.h"
#include "driving/DrivingTypes.h"
#include "editor/EditorTypes.h"
#include "frontend/FrontendTypes.h"
#include "props/PropTypes.h"
#include "services/ServiceTypes.h"

void registerGameBehaviours(platform::TypeRegistry& registry) {
    registerDataTypes(registry);
    registerServiceTypes(registry);
    registerDrivingTypes(registry);
    registerFrontendTypes(registry);
    registerPropTypes(registry);
    registerEditorTypes(registry);
}
