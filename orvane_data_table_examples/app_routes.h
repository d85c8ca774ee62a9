#pragma once
// The application's route table: "/" shows the HomePage, every sample page is a child route.
//
// To register a finished page, replace its `toDo` builder in app_routes.cpp by `page<YourPage>`.

#include "utils/router.h"

RouteTable appRoutes();
