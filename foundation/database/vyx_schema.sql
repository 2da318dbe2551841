-- The suite's database VYX: every table the programs read or write, with the fields they use and
-- the numbered indexes they select.
--
-- Declared types are the table layer's field types: VARCHAR(n) text of at most n characters
-- ('' when empty), SMALLINT/WORD 16-bit, INTEGER 32-bit, AUTOINC 32-bit numbered by the layer,
-- DOUBLE float, DATE 'YYYY-MM-DD' (NULL for no date), TIME 'HH:MM:SS'.
-- Index n of a table is named "<Table>:<n right-aligned in two> - <key fields>"; index 0 is the
-- primary, unique index. Among equal keys the order is the rowid (insertion) order.
-- One-letter flags hold 'Y' or 'N'.

-- Clients of the company: the firms that hire its staff.
CREATE TABLE "ClientMaster" (
  "ClnID" INTEGER NOT NULL DEFAULT 0,
  "Name" VARCHAR(50) NOT NULL DEFAULT '',
  "Status" VARCHAR(1) NOT NULL DEFAULT '',
  "SiteCodePrefix" VARCHAR(7) NOT NULL DEFAULT '',
  "LastSiteNo" SMALLINT NOT NULL DEFAULT 0,
  "Address1" VARCHAR(50) NOT NULL DEFAULT '',
  "Address2" VARCHAR(50) NOT NULL DEFAULT '',
  "City" VARCHAR(50) NOT NULL DEFAULT '',
  "State" VARCHAR(50) NOT NULL DEFAULT '',
  "Zip" VARCHAR(10) NOT NULL DEFAULT '',
  "ContactName" VARCHAR(50) NOT NULL DEFAULT '',
  "ContactPhone" VARCHAR(25) NOT NULL DEFAULT ''
);

-- Sites of the clients where staff work; Sector is the site's zone code.
CREATE TABLE "SiteMaster" (
  "SitId" INTEGER NOT NULL DEFAULT 0,
  "SiteCode" VARCHAR(10) NOT NULL DEFAULT '',
  "Name" VARCHAR(50) NOT NULL DEFAULT '',
  "Status" VARCHAR(1) NOT NULL DEFAULT '',
  "Sector" VARCHAR(15) NOT NULL DEFAULT '',
  "ClnID" INTEGER NOT NULL DEFAULT 0,
  "LastPostNo" SMALLINT NOT NULL DEFAULT 0
);

-- Zones (sectors) that group the sites.
CREATE TABLE "ZoneMaster" (
  "ZonCode" VARCHAR(15) NOT NULL DEFAULT '',
  "Description" VARCHAR(50) NOT NULL DEFAULT ''
);

-- Branch offices of the company.
CREATE TABLE "BranchMaster" (
  "BrnId" INTEGER NOT NULL DEFAULT 0,
  "Name" VARCHAR(50) NOT NULL DEFAULT ''
);

-- Sales tax rates (percent) by jurisdiction.
CREATE TABLE "TaxRateMaster" (
  "TxrID" AUTOINC NOT NULL DEFAULT 0,
  "State" VARCHAR(50) NOT NULL DEFAULT '',
  "TaxRate" DOUBLE NOT NULL DEFAULT 0
);

-- Bank deposits; each carries the payments received on its date.
CREATE TABLE "DepositMaster" (
  "DpsID" INTEGER NOT NULL DEFAULT 0,
  "DepositDate" DATE
);

-- Invoices. Total = SubTotal + AdjustmentAmount + Taxes1 + Taxes2 (taxes including the tax
-- changes of the adjustments); Balance = Total - AmountPaid; Status 'O' open, 'C' closed.
CREATE TABLE "InvoiceMaster" (
  "InvId" INTEGER NOT NULL DEFAULT 0,
  "InvDate" DATE,
  "ClnId" INTEGER NOT NULL DEFAULT 0,
  "ClnName" VARCHAR(50) NOT NULL DEFAULT '',
  "SitId" INTEGER NOT NULL DEFAULT 0,
  "SiteName" VARCHAR(50) NOT NULL DEFAULT '',
  "FinalSubTotal" DOUBLE NOT NULL DEFAULT 0,
  "PaymentStatus" VARCHAR(1) NOT NULL DEFAULT '',
  "AmountPaid" DOUBLE NOT NULL DEFAULT 0,
  "Balance" DOUBLE NOT NULL DEFAULT 0,
  "TaxRate1" DOUBLE NOT NULL DEFAULT 0,
  "TaxRate2" DOUBLE NOT NULL DEFAULT 0,
  "SubTotal" DOUBLE NOT NULL DEFAULT 0,
  "Taxes1" DOUBLE NOT NULL DEFAULT 0,
  "Taxes2" DOUBLE NOT NULL DEFAULT 0,
  "AdjustmentAmount" DOUBLE NOT NULL DEFAULT 0,
  "Total" DOUBLE NOT NULL DEFAULT 0,
  "TotTaxableAmt1" DOUBLE NOT NULL DEFAULT 0,
  "TotTaxableAmt2" DOUBLE NOT NULL DEFAULT 0,
  "TaxJurisdiction1" VARCHAR(50) NOT NULL DEFAULT '',
  "TaxJurisdiction2" VARCHAR(50) NOT NULL DEFAULT '',
  "BrnId" INTEGER NOT NULL DEFAULT 0,
  "Status" VARCHAR(1) NOT NULL DEFAULT '',
  "Generated" VARCHAR(1) NOT NULL DEFAULT '',
  "ContractNo" VARCHAR(15) NOT NULL DEFAULT '',
  "SchDt" DATE,
  "LastDatePaid" DATE
);

-- Lines of an invoice, numbered from 1 within the invoice.
CREATE TABLE "InvoiceDetails" (
  "InvID" INTEGER NOT NULL DEFAULT 0,
  "LineNo" INTEGER NOT NULL DEFAULT 0,
  "Tax1Ind" VARCHAR(1) NOT NULL DEFAULT '',
  "Tax2Ind" VARCHAR(1) NOT NULL DEFAULT '',
  "Quantity" DOUBLE NOT NULL DEFAULT 0,
  "UnitPrice" DOUBLE NOT NULL DEFAULT 0,
  "ExtendedCharge" DOUBLE NOT NULL DEFAULT 0
);

-- Changes of an invoice after it was issued. InvTotalChgAmt = AdjustmentAmount +
-- InvTaxes1ChgAmt + InvTaxes2ChgAmt; the Old/New pairs are the invoice's values around it.
CREATE TABLE "InvoiceAdjustments" (
  "InvAdjtID" AUTOINC NOT NULL DEFAULT 0,
  "InvTrkId" INTEGER NOT NULL DEFAULT 0,
  "AdjustmentDate" DATE,
  "AdjustmentMarker" VARCHAR(1) NOT NULL DEFAULT '',
  "AdjustmentType" VARCHAR(1) NOT NULL DEFAULT '',
  "InvID" INTEGER NOT NULL DEFAULT 0,
  "InvDate" DATE,
  "AdjustmentAmount" DOUBLE NOT NULL DEFAULT 0,
  "AdjTaxableAmt1" DOUBLE NOT NULL DEFAULT 0,
  "AdjTaxableAmt2" DOUBLE NOT NULL DEFAULT 0,
  "InvTaxes1Old" DOUBLE NOT NULL DEFAULT 0,
  "InvTaxes1New" DOUBLE NOT NULL DEFAULT 0,
  "InvTaxes1ChgAmt" DOUBLE NOT NULL DEFAULT 0,
  "InvTaxes2Old" DOUBLE NOT NULL DEFAULT 0,
  "InvTaxes2New" DOUBLE NOT NULL DEFAULT 0,
  "InvTaxes2ChgAmt" DOUBLE NOT NULL DEFAULT 0,
  "InvTotalOld" DOUBLE NOT NULL DEFAULT 0,
  "InvTotalNew" DOUBLE NOT NULL DEFAULT 0,
  "InvTotalChgAmt" DOUBLE NOT NULL DEFAULT 0,
  "AmtChangeInd" VARCHAR(1) NOT NULL DEFAULT ''
);

-- Payments received from clients, each in one deposit. Balance is the part not yet applied to
-- invoices; Status 'O' while some of it is unapplied, 'C' when all of it is applied.
CREATE TABLE "PaymentMaster" (
  "PymID" INTEGER NOT NULL DEFAULT 0,
  "DpsID" INTEGER NOT NULL DEFAULT 0,
  "SeqNo" INTEGER NOT NULL DEFAULT 0,
  "Status" VARCHAR(1) NOT NULL DEFAULT '',
  "ClnID" INTEGER NOT NULL DEFAULT 0,
  "Balance" DOUBLE NOT NULL DEFAULT 0,
  "PaymentAmount" DOUBLE NOT NULL DEFAULT 0
);

-- Applications of payments to invoices.
CREATE TABLE "PaymentDetail" (
  "PymDtlId" AUTOINC NOT NULL DEFAULT 0,
  "PymID" INTEGER NOT NULL DEFAULT 0,
  "InvID" INTEGER NOT NULL DEFAULT 0,
  "ClnId" INTEGER NOT NULL DEFAULT 0,
  "SitID" INTEGER NOT NULL DEFAULT 0,
  "Amount" DOUBLE NOT NULL DEFAULT 0,
  "ChangedDt" DATE
);

-- Employees (the staff placed at the sites), each attached to a branch.
CREATE TABLE "EmployeeMaster" (
  "EmpID" INTEGER NOT NULL DEFAULT 0,
  "Status" VARCHAR(1) NOT NULL DEFAULT '',
  "FirstName" VARCHAR(50) NOT NULL DEFAULT '',
  "MiddleInitial" VARCHAR(1) NOT NULL DEFAULT '',
  "LastName" VARCHAR(50) NOT NULL DEFAULT '',
  "Address1" VARCHAR(50) NOT NULL DEFAULT '',
  "Zip" VARCHAR(10) NOT NULL DEFAULT '',
  "PhoneNo" VARCHAR(13) NOT NULL DEFAULT '',
  "SSN" VARCHAR(11) NOT NULL DEFAULT '',
  "OtherEmpId" VARCHAR(20) NOT NULL DEFAULT '',
  "BrnId" INTEGER NOT NULL DEFAULT 0,
  "DateHired" DATE
);

-- The numbered list of pictures of each employee (picture files in the employee's folder).
CREATE TABLE "EmployeePictures" (
  "EpcId" AUTOINC NOT NULL DEFAULT 0,
  "EmpID" INTEGER NOT NULL DEFAULT 0,
  "PictureOrder" SMALLINT NOT NULL DEFAULT 0,
  "Description" VARCHAR(50) NOT NULL DEFAULT '',
  "FileName" VARCHAR(40) NOT NULL DEFAULT '',
  "ChangedBy" VARCHAR(7) NOT NULL DEFAULT '',
  "ChangedDt" DATE,
  "ChangedTime" TIME
);

-- Billing runs: one per site and schedule week.
CREATE TABLE "BillingMaster" (
  "BllId" INTEGER NOT NULL DEFAULT 0,
  "SchDt" DATE
);

-- Billed work of a billing run: one row per post and kind of hours, with the invoice it went to.
CREATE TABLE "BillingDetails" (
  "BllDtlId" AUTOINC NOT NULL DEFAULT 0,
  "BllId" INTEGER NOT NULL DEFAULT 0,
  "BillDate" DATE,
  "Invoiced" VARCHAR(1) NOT NULL DEFAULT '',
  "InvID" INTEGER NOT NULL DEFAULT 0,
  "InvDate" DATE,
  "CutOffSchDt" DATE,
  "SchDt" DATE,
  "WorkDt" DATE,
  "BrnId" INTEGER NOT NULL DEFAULT 0,
  "ClnId" INTEGER NOT NULL DEFAULT 0,
  "SitId" INTEGER NOT NULL DEFAULT 0,
  "PostNo" SMALLINT NOT NULL DEFAULT 0,
  "EmpId" INTEGER NOT NULL DEFAULT 0,
  "ShortDay" VARCHAR(1) NOT NULL DEFAULT '',
  "Week" SMALLINT NOT NULL DEFAULT 0,
  "DayOfSch" SMALLINT NOT NULL DEFAULT 0,
  "StartTime" TIME,
  "Crossover" VARCHAR(1) NOT NULL DEFAULT '',
  "EndTime" TIME,
  "RateUnit" VARCHAR(1) NOT NULL DEFAULT '',
  "ItmCode" VARCHAR(10) NOT NULL DEFAULT '',
  "Quantity" DOUBLE NOT NULL DEFAULT 0,
  "UnitPrice" DOUBLE NOT NULL DEFAULT 0,
  "ExtendedCharge" DOUBLE NOT NULL DEFAULT 0,
  "Taxes1" DOUBLE NOT NULL DEFAULT 0,
  "Taxes2" DOUBLE NOT NULL DEFAULT 0,
  "Total" DOUBLE NOT NULL DEFAULT 0,
  "NextWeekRecord" VARCHAR(1) NOT NULL DEFAULT '',
  "MainCvgId" INTEGER NOT NULL DEFAULT 0
);

-- Paid work: one row per employee, post, week and kind of hours.
CREATE TABLE "PayRollMaster" (
  "PrlID" AUTOINC NOT NULL DEFAULT 0,
  "PayDate" DATE,
  "BrnId" INTEGER NOT NULL DEFAULT 0,
  "ClnId" INTEGER NOT NULL DEFAULT 0,
  "SitId" INTEGER NOT NULL DEFAULT 0,
  "EmpId" INTEGER NOT NULL DEFAULT 0,
  "PostNo" SMALLINT NOT NULL DEFAULT 0,
  "Quantity" DOUBLE NOT NULL DEFAULT 0,
  "PayRate" DOUBLE NOT NULL DEFAULT 0,
  "PayAmount" DOUBLE NOT NULL DEFAULT 0,
  "SiteCostCenter" VARCHAR(10) NOT NULL DEFAULT '',
  "ManuallyChanged" VARCHAR(1) NOT NULL DEFAULT '',
  "TotalChanged" VARCHAR(1) NOT NULL DEFAULT '',
  "StartTime" TIME,
  "EndTime" TIME,
  "Crossover" VARCHAR(1) NOT NULL DEFAULT '',
  "DayOfSch" SMALLINT NOT NULL DEFAULT 0,
  "Week" SMALLINT NOT NULL DEFAULT 0,
  "ShortDay" VARCHAR(1) NOT NULL DEFAULT '',
  "WorkDt" DATE,
  "SequenceNo" SMALLINT NOT NULL DEFAULT 0,
  "SplitRecord" VARCHAR(1) NOT NULL DEFAULT '',
  "NextWeekRecord" VARCHAR(1) NOT NULL DEFAULT '',
  "CutOffSchDt" DATE,
  "PstId" INTEGER NOT NULL DEFAULT 0,
  "SchId" INTEGER NOT NULL DEFAULT 0,
  "MainRateSource" VARCHAR(1) NOT NULL DEFAULT '',
  "EmpCostCenter" VARCHAR(10) NOT NULL DEFAULT '',
  "RateUnit" VARCHAR(1) NOT NULL DEFAULT '',
  "MainCvgId" INTEGER NOT NULL DEFAULT 0,
  "MainHrsType" VARCHAR(1) NOT NULL DEFAULT '',
  "ExtPayRollID" VARCHAR(20) NOT NULL DEFAULT '',
  "EmpLastName" VARCHAR(50) NOT NULL DEFAULT '',
  "EmpFirstName" VARCHAR(50) NOT NULL DEFAULT '',
  "ScheduleDate" DATE,
  "DatePosted" DATE,
  "Posted" VARCHAR(1) NOT NULL DEFAULT '',
  "Generated" VARCHAR(1) NOT NULL DEFAULT ''
);

-- The numbered indexes.

CREATE UNIQUE INDEX "ClientMaster: 0 - ClnID" ON "ClientMaster"("ClnID");
CREATE INDEX "ClientMaster: 1 - Name" ON "ClientMaster"("Name");

CREATE UNIQUE INDEX "SiteMaster: 0 - SitId" ON "SiteMaster"("SitId");
CREATE INDEX "SiteMaster: 1 - Name" ON "SiteMaster"("Name");
CREATE INDEX "SiteMaster: 2 - ClnID+SitId" ON "SiteMaster"("ClnID", "SitId");

CREATE UNIQUE INDEX "ZoneMaster: 0 - ZonCode" ON "ZoneMaster"("ZonCode");

CREATE UNIQUE INDEX "BranchMaster: 0 - BrnId" ON "BranchMaster"("BrnId");
CREATE INDEX "BranchMaster: 1 - Name" ON "BranchMaster"("Name");

CREATE UNIQUE INDEX "TaxRateMaster: 0 - TxrID" ON "TaxRateMaster"("TxrID");
CREATE INDEX "TaxRateMaster: 1 - State" ON "TaxRateMaster"("State");

CREATE UNIQUE INDEX "DepositMaster: 0 - DpsID" ON "DepositMaster"("DpsID");

CREATE UNIQUE INDEX "InvoiceMaster: 0 - InvId" ON "InvoiceMaster"("InvId");
CREATE INDEX "InvoiceMaster: 1 - InvDate" ON "InvoiceMaster"("InvDate");
CREATE INDEX "InvoiceMaster: 2 - ClnId" ON "InvoiceMaster"("ClnId");
CREATE INDEX "InvoiceMaster: 3 - SitId" ON "InvoiceMaster"("SitId");
CREATE INDEX "InvoiceMaster: 5 - Status+ClnId+InvDate" ON "InvoiceMaster"("Status", "ClnId", "InvDate");
CREATE INDEX "InvoiceMaster:10 - Status+LastDatePaid" ON "InvoiceMaster"("Status", "LastDatePaid");
CREATE INDEX "InvoiceMaster:11 - Status+InvDate" ON "InvoiceMaster"("Status", "InvDate");

CREATE UNIQUE INDEX "InvoiceDetails: 0 - InvID+LineNo" ON "InvoiceDetails"("InvID", "LineNo");

CREATE UNIQUE INDEX "InvoiceAdjustments: 0 - InvAdjtID" ON "InvoiceAdjustments"("InvAdjtID");
CREATE INDEX "InvoiceAdjustments: 1 - InvID+AdjustmentDate" ON "InvoiceAdjustments"("InvID", "AdjustmentDate");
CREATE INDEX "InvoiceAdjustments: 2 - AdjustmentDate+InvID" ON "InvoiceAdjustments"("AdjustmentDate", "InvID");

CREATE UNIQUE INDEX "PaymentMaster: 0 - PymID" ON "PaymentMaster"("PymID");
CREATE INDEX "PaymentMaster: 4 - Status+ClnID+DpsID+SeqNo" ON "PaymentMaster"("Status", "ClnID", "DpsID", "SeqNo");

CREATE UNIQUE INDEX "PaymentDetail: 0 - PymDtlId" ON "PaymentDetail"("PymDtlId");
CREATE INDEX "PaymentDetail: 1 - InvID+PymID" ON "PaymentDetail"("InvID", "PymID");

CREATE UNIQUE INDEX "EmployeeMaster: 0 - EmpID" ON "EmployeeMaster"("EmpID");
CREATE INDEX "EmployeeMaster: 1 - FirstName+LastName" ON "EmployeeMaster"("FirstName", "LastName");
CREATE INDEX "EmployeeMaster: 2 - LastName+FirstName" ON "EmployeeMaster"("LastName", "FirstName");
CREATE INDEX "EmployeeMaster: 3 - SSN" ON "EmployeeMaster"("SSN");
CREATE INDEX "EmployeeMaster: 4 - OtherEmpId" ON "EmployeeMaster"("OtherEmpId");
CREATE INDEX "EmployeeMaster: 5 - PhoneNo" ON "EmployeeMaster"("PhoneNo");
CREATE INDEX "EmployeeMaster: 6 - Status+LastName+FirstName" ON "EmployeeMaster"("Status", "LastName", "FirstName");
CREATE INDEX "EmployeeMaster: 7 - BrnId+FirstName+LastName" ON "EmployeeMaster"("BrnId", "FirstName", "LastName");
CREATE INDEX "EmployeeMaster: 8 - BrnId+SSN+EmpID" ON "EmployeeMaster"("BrnId", "SSN", "EmpID");
CREATE INDEX "EmployeeMaster: 9 - BrnId+LastName+FirstName" ON "EmployeeMaster"("BrnId", "LastName", "FirstName");
CREATE INDEX "EmployeeMaster:10 - BrnId+OtherEmpId+EmpID" ON "EmployeeMaster"("BrnId", "OtherEmpId", "EmpID");

CREATE UNIQUE INDEX "EmployeePictures: 0 - EmpID+PictureOrder" ON "EmployeePictures"("EmpID", "PictureOrder");

CREATE UNIQUE INDEX "BillingMaster: 0 - BllId" ON "BillingMaster"("BllId");

CREATE UNIQUE INDEX "BillingDetails: 0 - BllDtlId" ON "BillingDetails"("BllDtlId");
CREATE INDEX "BillingDetails: 7 - BillDate+ClnId+SitId+BllId" ON "BillingDetails"("BillDate", "ClnId", "SitId", "BllId");

CREATE UNIQUE INDEX "PayRollMaster: 0 - PrlID" ON "PayRollMaster"("PrlID");
CREATE INDEX "PayRollMaster: 2 - ClnId" ON "PayRollMaster"("ClnId");
CREATE UNIQUE INDEX "PayRollMaster: 5 - PrlID" ON "PayRollMaster"("PrlID");
CREATE INDEX "PayRollMaster:13 - PayDate+EmpId+SitId+PostNo+PayRate" ON "PayRollMaster"("PayDate", "EmpId", "SitId", "PostNo", "PayRate");
