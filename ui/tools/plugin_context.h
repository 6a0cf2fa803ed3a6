// The application context the plug-in received, kept for its whole life; the tool dialogs give
// it to their property helpers.
#pragma once

class IApplicationContext;

namespace stagehand {

IApplicationContext* ApplicationContext();
void SetApplicationContext(IApplicationContext* context);

} // namespace stagehand
