#pragma once
// The receipt printing both sale windows share: on A4 through the print preview of the window's
// grid, or on the 80 mm thermal printer through the window's printer unit, as the shop's
// printer-type setting says. Printing never touches the database; a printer that fails says so.
//
//   register_receipt_printing();      // start-up: FormulaBillWindow's print button prints its bill
//   // SalesWindow's print button: the bill arrays refilled from its grid first (collect_sale_lines)
//   print_sale_receipt(*grid, printer_unit, receipt_customer_for_direct_sale());

#include <QString>

#include "common/program_state.h"
#include "formula/receipt_layout.h"

namespace korvelin {

class GridWidget;
class PrinterUnit;

// Who the receipt is for: the customer and the plot, as printed (a formula bill's customer).
using ReceiptCustomer = BillCustomer;

// The formula sale's farmer and plot, from the program-wide customer (as the soil test left it).
ReceiptCustomer receipt_customer_for_formula_sale();
// A direct sale's: the sale number or stamp in customer_name and no plot (the plot variables
// still hold the last soil test's farmer, who has nothing to do with this sale).
ReceiptCustomer receipt_customer_for_direct_sale();

// True when the printer-type setting asks for the A4 print ("A4打印机", exactly).
bool prints_on_a4();

// The A4 print of a sale grid (8 shown columns): title shop name + "测土配方施肥", margins left 8
// and right 5 mm, a customer row and a shop row under the grid, centred cells and page numbers,
// through the modal preview. The two rows are taken off again afterwards; the print settings
// and the centring stay on the grid.
void print_a4_bill(GridWidget& grid, const ReceiptCustomer& customer);

// The thermal receipt of the bill arrays (program-wide BillLine) for customer.
void print_thermal_receipt(PrinterUnit& printer, const ReceiptCustomer& customer);

// The receipt's content: shop, customer, operator, the current date-time text and the bill
// arrays' lines.
ReceiptContent receipt_content(const ReceiptCustomer& customer);

// Prints grid or the bill arrays as the printer-type setting says.
void print_sale_receipt(GridWidget& grid, PrinterUnit& printer, const ReceiptCustomer& customer);

// The formula bill's printer unit: one serves the program, as one bill window is open at a time
// (tests point it at a PDF file).
PrinterUnit& formula_bill_printer_unit();
// The formula bill window's print button: its grid on A4, or the bill arrays on the thermal
// printer; either names the farmer the bill was computed for.
void print_formula_bill(GridWidget& grid);
// Makes FormulaBillWindow's print button run print_formula_bill.
void register_receipt_printing();

}  // namespace korvelin
