// The viewport tools in the order the host's registry lists them.
#pragma once

class IApplicationContext;

namespace stagehand {

// Adds one new instance of each tool to the context's tool registry; they live for the
// application's life.
void RegisterTools(IApplicationContext* context);

} // namespace stagehand
