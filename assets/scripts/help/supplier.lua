-- Help page: the supplier's shop.
HelpPage{ title = "help_supplier_title", picture = "gui/help/supplier.png",
	texts = { "help_supplier_text_1", "help_supplier_text_2" } }
