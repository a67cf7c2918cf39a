/* The product's name and version: the version resource of the programs
   (app/mobu.rc) and mobu-convert --version both take them from here, and
   scripts/package.sh names the package by them. Only #defines: the resource
   compiler reads this file too. MOBU_VERSION_NUMBERS and MOBU_VERSION_TEXT
   tell one version ("1.00" is 1,0,0,0). */
#pragma once
#define MOBU_PRODUCT_NAME "StravoTR Mobu"
#define MOBU_VERSION_NUMBERS 1,0,0,0
#define MOBU_VERSION_TEXT "1.00"
