#include "commands/text_commands.h"

namespace fotelle {

void RerenderAfterResize(EditContext&, TNewRotLayer&, const FloatRect&, const FloatRect&) {}

}  // namespace fotelle
