// Writing an invoice through the invoice window opened by name.
#pragma once
