/*
 * Hands every caller the same context, built on the first call.
 */
#include "app/GuiContext.hpp"

#include "gui/Gui.hpp"

GuiContext& getGuiContext()
{
    static GuiContext context;
    return context;
}
