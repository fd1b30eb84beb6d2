// types, describe: what a script may read, write and call, from the type registry itself,
// so a script discovers the names without opening the source.
#include "AutomationOps.h"
#include "platform/automation/AutomationArgs.h"
#include "platform/core/Engine.h"

namespace platform::automation {

namespace {

json describeType(const TypeInfo& type) {
    json fields = json::array();
    for (const FieldInfo& f : type.fields) {
        fields.push_back({{"name", f.name}, {"kind", f.typeLabel}, {"readOnly", f.readOnly}});
    }
    json operations = json::array();
    for (const OperationInfo& op : type.operations) {
        operations.push_back({{"name", op.name}, {"arg", argKindName(op.arg)}});
    }
    return {{"name", type.name}, {"fields", fields}, {"operations", operations}};
}

}  // namespace

void registerTypeOperations(AutomationSession& s) {
    s.addOperation("types", [&s](const json&) -> json {
        return {{"types", s.engine().types().names()}};
    });
    s.addOperation("describe", [&s](const json& r) -> json {
        const std::string name = stringArg(r, "type");
        const TypeInfo* type = s.engine().types().find(name);
        if (type == nullptr) {
            throw AutomationError("no type named '" + name +
                                  "' is registered ('types' lists them)");
        }
        return {{"type", describeType(*type)}};
    });
}

}  // namespace platform::automation
