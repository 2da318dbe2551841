#pragma once

struct DemoWorld;

// Some clients buy without sales tax (public bodies, charities): their invoices carry no tax
// jurisdiction, no rate and no tax, and form the sales report's group without a jurisdiction.
// Every ninth client, from the fourth, is one; the rule draws nothing from the random streams, so
// the rest of the demo data stays as it is.
void markTaxExemptClients(DemoWorld& world);
