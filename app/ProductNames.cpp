/*
 * Passes the product's constants to the engine, which otherwise has no knowledge of them.
 */
#include "app/ProductNames.h"

#include "engine/services/Application.h"
#include "engine/services/Log.h"

namespace app {

void ApplyProductNames()
{
    engine::Application::identifier = APPLICATION_IDENTIFIER;
    engine::Debug::SetLoggerName(LOGGER_NAME);
}

} // namespace app
