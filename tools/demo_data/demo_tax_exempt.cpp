/*
 * Marks every ninth client, starting with the fourth, as tax-exempt.
 */
#include "tools/demo_data/demo_tax_exempt.h"

#include "tools/demo_data/demo_world.h"

void markTaxExemptClients(DemoWorld& world)
{
    for (std::size_t i = 0; i < world.clients.size(); ++i)
        world.clients[i].taxExempt = i % 9 == 3;
}
