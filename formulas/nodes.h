// Every kind of expression-tree node.
#pragma once

#include "formulas/arithmetic_nodes.h"
#include "formulas/constant_node.h"
#include "formulas/elementary_nodes.h"
#include "formulas/node.h"
#include "formulas/power_nodes.h"
#include "formulas/variable_node.h"
