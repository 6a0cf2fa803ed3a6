/*
 * Creates the viewport tools and hands them to the host's registry one by one. The sequence of
 * AddTool calls is the order in which they are registered.
 */
#include "tool_set.h"

#include "easy_lighting.h"
#include "fit_to_view.h"
#include "put_on_the_floor.h"
#include "stack_tool.h"
#include "step_and_repeat.h"

#include <vorta/IApplicationContext.h>
#include <vorta/Tools.h>

namespace stagehand {

void RegisterTools(IApplicationContext* context)
{
    IToolsRegistry* tools = context->Tools();
    tools->AddTool(new PutOnTheFloor);
    tools->AddTool(new StackTool);
    tools->AddTool(new StepAndRepeatTool);
    tools->AddTool(new EasyLightingTool);
    tools->AddTool(new FitToViewTool);
}

} // namespace stagehand
